<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- The default of a template's second parameter fails: the failure names
       that xsl:param, not the call. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:call-template name="t"/>
  </xsl:template>
  <xsl:template name="t">
    <xsl:param name="q" select="1"/>
    <xsl:param name="p" select="document('x', 2)"/>
    <xsl:value-of select="$p"/>
  </xsl:template>
</xsl:stylesheet>
