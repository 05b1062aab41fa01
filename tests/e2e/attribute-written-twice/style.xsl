<?xml version="1.0"?>
<!-- An attribute written twice makes the stylesheet not well formed. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:variable name="n" select="3" select="2"/>
  <xsl:template match="/">
    <xsl:value-of select="$n"/>
  </xsl:template>
</xsl:stylesheet>
