<?xml version="1.0"?>
<!-- A mode must be a QName. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><out/></xsl:template>
  <xsl:template match="a" mode="m-1"/>
  <xsl:template match="a" mode="1a"/>
</xsl:stylesheet>
