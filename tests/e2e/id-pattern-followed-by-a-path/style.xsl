<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:u="urn:u">
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:value-of select="count(id('x'))"/>
    <xsl:text>:</xsl:text>
    <xsl:apply-templates select="//node()"/>
  </xsl:template>
  <xsl:template match="id('x')//node()">X</xsl:template>
  <xsl:template match="node()"/>
</xsl:stylesheet>
