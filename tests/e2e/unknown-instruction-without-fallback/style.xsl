<?xml version="1.0"?>
<!-- In forwards-compatible mode an unknown XSLT instruction without
     xsl:fallback fails when it is instantiated, not before. -->
<xsl:stylesheet version="1.1" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/">
    <out><xsl:future><xsl:fallback>f</xsl:fallback></xsl:future><xsl:apply-templates/></out>
  </xsl:template>
  <xsl:template match="b"><xsl:never-instantiated/></xsl:template>
  <xsl:template match="a">
    <xsl:future-instruction/>
  </xsl:template>
</xsl:stylesheet>
