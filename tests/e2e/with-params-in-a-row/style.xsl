<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- Selected values, fragments and nodes of another document in one call,
       each bound to its own name and alive in the called template. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:call-template name="t">
      <xsl:with-param name="a" select="doc/v[1]"/>
      <xsl:with-param name="b" select="document('')//xsl:template[@name]/@name"/>
      <xsl:with-param name="f"><x><xsl:value-of select="doc/v[2]"/></x></xsl:with-param>
      <xsl:with-param name="c" select="count(doc/v) * 10"/>
      <xsl:with-param name="d" select="concat(doc/v[3], '!')"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template name="t">
    <xsl:param name="a"/><xsl:param name="b"/><xsl:param name="f"/><xsl:param name="c"/><xsl:param name="d"/>
    <xsl:value-of select="concat($a, ' ', $b, ' ', $f, ' ', $c, ' ', $d, '&#10;')"/>
  </xsl:template>
</xsl:stylesheet>
