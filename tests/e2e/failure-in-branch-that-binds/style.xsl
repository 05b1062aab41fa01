<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- A branch that declares a variable runs in a context of its own: a
       failure after the variable names the instruction that failed. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="doc">
        <xsl:variable name="x" select="1"/>
        <xsl:value-of select="$x"/>
        <xsl:copy-of select="document('x', 2)"/>
      </xsl:when>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
