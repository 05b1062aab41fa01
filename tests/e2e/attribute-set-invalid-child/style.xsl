<?xml version="1.0"?>
<!-- An attribute set holds xsl:attribute elements and nothing else. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:attribute-set name="s">
    <xsl:attribute name="a">1</xsl:attribute>
    <b/>
  </xsl:attribute-set>
  <xsl:template match="/"><out xsl:use-attribute-sets="s"/></xsl:template>
</xsl:stylesheet>
