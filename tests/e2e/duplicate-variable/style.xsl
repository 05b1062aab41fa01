<?xml version="1.0"?>
<!-- A local variable may not take the name of another visible where it
     stands, in nested content too; once that content ends the name is free
     again. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/">
    <xsl:if test="true()"><xsl:variable name="x" select="0"/></xsl:if>
    <out>
      <xsl:variable name="x" select="1"/>
      <xsl:if test="true()"><xsl:variable name="x" select="2"/><nested x="{$x}"/></xsl:if>
      <not-reached/>
    </out>
  </xsl:template>
</xsl:stylesheet>
