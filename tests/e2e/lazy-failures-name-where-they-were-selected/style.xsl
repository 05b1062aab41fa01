<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- Node sets found only as they are read, selected by the second of two
       with-params of a call alone in a branch, and read in a branch of the
       called template: the failure names the with-param. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="doc">
        <xsl:call-template name="t">
          <xsl:with-param name="a" select="doc/v"/>
          <xsl:with-param name="p" select="doc/v[document('x', 2)]"/>
        </xsl:call-template>
      </xsl:when>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="t">
    <xsl:param name="a"/>
    <xsl:param name="p"/>
    <xsl:for-each select="$a">
      <xsl:choose>
        <xsl:when test="count($p)">n</xsl:when>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
