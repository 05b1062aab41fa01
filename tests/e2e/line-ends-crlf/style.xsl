<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="r">
    <xsl:value-of select="concat(string-length(text()), ',', string-length(@x), ',', @x)"/>
    <xsl:text>
</xsl:text>
    <xsl:value-of select="concat(string-length(processing-instruction()), ',', string-length(document('other.xml')))"/>
    <xsl:text>
</xsl:text>
  </xsl:template>
</xsl:stylesheet>
