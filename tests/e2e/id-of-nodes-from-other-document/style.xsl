<?xml version="1.0"?>
<!-- id() looks its IDs up in the document of the context node, whatever
     document the nodes of its argument belong to. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:variable name="refs" select="document('other.xml')/r/ref"/>
  <xsl:template match="/">
    <xsl:for-each select="id($refs)"><xsl:value-of select="."/>;</xsl:for-each>
    <xsl:text>|</xsl:text>
    <xsl:for-each select="id(string($refs[2]))"><xsl:value-of select="."/>;</xsl:for-each>
    <xsl:text>|</xsl:text>
    <xsl:for-each select="$refs[2]">
      <xsl:for-each select="id($refs)"><xsl:value-of select="."/>;</xsl:for-each>
    </xsl:for-each>
    <xsl:text>&#10;</xsl:text>
  </xsl:template>
</xsl:stylesheet>
