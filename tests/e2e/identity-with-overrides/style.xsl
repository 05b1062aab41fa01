<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- The identity rule with overrides on elements, attributes and text at
       several depths; an override sees the position and size of its node
       among its parent's attributes and children. -->
  <xsl:import href="imported.xsl"/>
  <xsl:output method="xml" indent="no"/>
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>
  <xsl:template match="b">
    <b pos="{position()}" of="{last()}"><xsl:apply-templates select="@*|node()"/></b>
  </xsl:template>
  <xsl:template match="@drop"/>
  <xsl:template match="text()[. = 'x']">[<xsl:value-of select="concat(position(), '/', last())"/>]</xsl:template>
  <xsl:template match="d3[@key]"><xsl:apply-imports/></xsl:template>
  <xsl:template match="g/@lang"><xsl:attribute name="language"><xsl:value-of select="."/></xsl:attribute></xsl:template>
  <xsl:template match="o">
    <xsl:copy><xsl:apply-templates select="@*|node()" mode="other"/></xsl:copy>
  </xsl:template>
  <xsl:template match="node()" mode="other">(<xsl:value-of select="."/>)</xsl:template>
</xsl:stylesheet>
