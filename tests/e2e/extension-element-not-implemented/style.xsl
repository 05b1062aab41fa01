<?xml version="1.0"?>
<!-- An extension element that no package implements and that has no
     xsl:fallback fails when it is instantiated, not before. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:e="urn:no-package" extension-element-prefixes="e">
  <xsl:template match="/">
    <out><e:with-fallback><xsl:fallback>f</xsl:fallback></e:with-fallback><xsl:apply-templates/></out>
  </xsl:template>
  <xsl:template match="b"><e:never-instantiated/></xsl:template>
  <xsl:template match="a">
    <e:write href="page.html"/>
  </xsl:template>
</xsl:stylesheet>
