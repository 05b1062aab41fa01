<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- A selected value whose nodes are found only as they are read: the
       failure, met in the called template, still names the parameter. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:call-template name="t">
      <xsl:with-param name="p" select="doc/v[document('x', 2)]"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template name="t">
    <xsl:param name="p"/>
    <xsl:value-of select="count($p)"/>
  </xsl:template>
</xsl:stylesheet>
