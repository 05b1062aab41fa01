<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- A branch that declares a variable has a scope of its own: the name is
       free again after the choice. Branches without one see the variables
       around them. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:variable name="outer" select="'o'"/>
    <xsl:for-each select="doc/v">
      <xsl:choose>
        <xsl:when test=". = 1"><xsl:variable name="w" select="'one'"/><xsl:value-of select="concat($w, $outer)"/></xsl:when>
        <xsl:when test=". = 2"><xsl:value-of select="concat('two', $outer)"/></xsl:when>
        <xsl:otherwise><xsl:variable name="w" select="'other'"/><xsl:value-of select="$w"/></xsl:otherwise>
      </xsl:choose>
      <xsl:variable name="w" select="concat(' ', position(), ';')"/>
      <xsl:value-of select="$w"/>
    </xsl:for-each>
    <xsl:choose>
      <xsl:when test="count(doc/v) = 3">|</xsl:when>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
