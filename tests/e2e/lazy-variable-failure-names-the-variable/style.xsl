<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- A variable whose nodes are found only as they are read, read inside a
       for-each: the failure names the xsl:variable. -->
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:variable name="x" select="doc/v[document('x', 2)]"/>
    <xsl:for-each select="doc">
      <xsl:value-of select="count($x)"/>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
