<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!-- Paths whose steps reach one node along many ways: descendants of
     descendants down a deep chain, following siblings of following siblings
     along a wide list. The first node of each is asked for, found and not. -->
<xsl:output method="text"/>
<xsl:template match="/">
  <xsl:text>[</xsl:text><xsl:value-of select="//*//*//*//x"/><xsl:text>]&#10;</xsl:text>
  <xsl:text>[</xsl:text><xsl:value-of select="//*//*//*//y"/><xsl:text>]&#10;</xsl:text>
  <xsl:text>[</xsl:text><xsl:value-of select="//w/b/following-sibling::b/following-sibling::b/@n"/><xsl:text>]&#10;</xsl:text>
  <xsl:text>[</xsl:text><xsl:value-of select="//w/b/following-sibling::b/following-sibling::b/following-sibling::y"/><xsl:text>]&#10;</xsl:text>
</xsl:template>
</xsl:stylesheet>
