<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<!-- The count patterns read a variable that changes from node to node, so
     no position found for one node holds for the next. -->
<xsl:template match="/">
  <xsl:for-each select="r/x">
    <xsl:variable name="t" select="string(@t)"/>
    <xsl:number count="x[@t=$t][position() &lt; 3]"/>
    <xsl:text>,</xsl:text>
  </xsl:for-each>
  <xsl:text>&#10;</xsl:text>
  <xsl:for-each select="r/x">
    <xsl:variable name="t" select="string(@t)"/>
    <xsl:number count="x[@t=$t][last()]"/>
    <xsl:text>;</xsl:text>
    <xsl:number count="x[@t=$t][2]"/>
    <xsl:text>,</xsl:text>
  </xsl:for-each>
  <xsl:text>&#10;</xsl:text>
</xsl:template>
</xsl:stylesheet>
