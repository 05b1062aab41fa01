<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- A branch runs in its choice's context, moved to the branch: a failure
       in the test of the second names that xsl:when. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="doc/v = 9">nine</xsl:when>
      <xsl:when test="document('x', 2)">never</xsl:when>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
