<?xml version="1.0"?>
<!-- Rules in conflict over nodes of the source and of a loaded document:
     each report names the node's file and line. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:strip-space elements="*"/>
  <xsl:template match="/">
    <out>
      <xsl:apply-templates select="//e | //e/@*"/>
      <xsl:apply-templates select="document('other.xml')//s/node()"/>
    </out>
  </xsl:template>
  <xsl:template match="e | @later | @id[. = 'late'] | s/text()">1</xsl:template>
  <xsl:template match="e | @later | @id[. = 'late'] | s/text()">2</xsl:template>
  <xsl:template match="@*"/>
</xsl:stylesheet>
