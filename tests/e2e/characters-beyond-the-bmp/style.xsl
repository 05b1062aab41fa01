<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="ISO-8859-1" omit-xml-declaration="yes"/>
  <xsl:template match="msg">
    <r len="{string-length(.)}" second="{substring(., 2, 1)}">
      <cut><xsl:value-of select="substring(., 3)"/>|<xsl:value-of select="substring(., 1, 2)"/>|<xsl:value-of select="substring(., 2)"/></cut>
      <translated><xsl:value-of select="translate(., '&#x1F600;', 'XY')"/>|<xsl:value-of select="translate('aXb', 'X', '&#x1F600;')"/></translated>
      <around><xsl:value-of select="substring-before(., 'b')"/>|<xsl:value-of select="substring-after(., 'a')"/></around>
    </r>
  </xsl:template>
  <!-- Lines of at most four characters, as a log formatter wraps them. -->
  <xsl:template match="log">
    <xsl:call-template name="wrap">
      <xsl:with-param name="text" select="."/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template name="wrap">
    <xsl:param name="text"/>
    <line><xsl:value-of select="substring($text, 1, 4)"/></line>
    <xsl:if test="string-length($text) &gt; 4">
      <xsl:call-template name="wrap">
        <xsl:with-param name="text" select="substring($text, 5)"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
