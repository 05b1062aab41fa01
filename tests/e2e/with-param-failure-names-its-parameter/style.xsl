<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- Selected values in a row: a failure names the parameter it comes from. -->
  <xsl:template match="/">
    <xsl:call-template name="t">
      <xsl:with-param name="a" select="1"/>
      <xsl:with-param name="b" select="document('x', 2)"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template name="t"/>
</xsl:stylesheet>
