<?xml version="1.0"?>
<!-- Comments and processing instructions in a stylesheet leave no trace,
     wherever they stand: inside xsl:text, in elements that must be empty,
     between the parts of xsl:choose and of xsl:attribute-set. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- top level --><?pi top level?>
  <xsl:output omit-xml-declaration="yes"><!-- c --></xsl:output>
  <xsl:attribute-set name="s"><!-- c --><xsl:attribute name="s">1</xsl:attribute><?pi?></xsl:attribute-set>
  <xsl:key name="k" match="a" use="@n"><!-- c --></xsl:key>
  <xsl:template match="/">
    <out xsl:use-attribute-sets="s"><!-- c --><?pi?>
      <xsl:text>foo<!-- c -->bar<?pi x?>baz</xsl:text>
      <xsl:value-of select="count(key('k', '1'))"><!-- c --></xsl:value-of>
      <xsl:copy-of select="string(/doc/a)"><?pi?></xsl:copy-of>
      <xsl:apply-templates select="doc/a"><!-- c -->
        <xsl:sort select="@n"><!-- c --></xsl:sort><?pi?>
        <xsl:with-param name="p"><!-- c -->P</xsl:with-param>
      </xsl:apply-templates>
      <xsl:choose><!-- c --><xsl:when test="false()"/><?pi?><xsl:otherwise>O</xsl:otherwise><!-- c --></xsl:choose>
      <xsl:call-template name="t"><!-- c --></xsl:call-template>
    </out>
  </xsl:template>
  <xsl:template match="a"><xsl:param name="p"/><!-- c --><xsl:number><!-- c --></xsl:number><xsl:value-of select="$p"/><xsl:apply-imports><!-- c --></xsl:apply-imports></xsl:template>
  <xsl:template name="t"><!-- c --><xsl:param name="q" select="'Q'"/><xsl:value-of select="$q"/></xsl:template>
</xsl:stylesheet>
