<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- The comments and processing instructions of the internal subset are
       no nodes of the tree: the identity writes only the others. -->
  <xsl:template match="/">
    <xsl:comment><xsl:value-of select="count(/node())"/></xsl:comment>
    <xsl:apply-templates/>
  </xsl:template>
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>
</xsl:stylesheet>
