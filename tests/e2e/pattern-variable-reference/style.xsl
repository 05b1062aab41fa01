<?xml version="1.0"?>
<!-- A match pattern may not refer to a variable. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:variable name="v" select="1"/>
  <xsl:template match="/"><out><xsl:apply-templates/></out></xsl:template>
  <xsl:template match="a[$v]">found</xsl:template>
</xsl:stylesheet>
