<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- An xsl:if alone in the content of another, in a for-each: a failure in
       its test names the inner xsl:if and the loop's node. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:for-each select="doc/v">
      <xsl:if test=". = 2">
        <xsl:if test="document('x', 2)">never</xsl:if>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
