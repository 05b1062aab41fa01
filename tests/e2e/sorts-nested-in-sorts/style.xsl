<?xml version="1.0"?>
<!-- Sorts inside sorts: each level's order, position() and last() hold
     while the sorts it starts run and end, level after level and item after
     item, and descending keys beside ascending ones. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:for-each select="doc/g">
      <xsl:sort select="@k" order="descending"/>
      <xsl:value-of select="concat(@k, ' ', position(), '/', last(), ':&#10;')"/>
      <xsl:apply-templates select="i">
        <xsl:sort select="@n" data-type="number"/>
      </xsl:apply-templates>
      <xsl:value-of select="concat('end ', @k, ' ', position(), '/', last(), '&#10;')"/>
    </xsl:for-each>
  </xsl:template>
  <xsl:template match="i">
    <xsl:value-of select="concat('  ', @n, '=', text(), ' ', position(), '/', last(), '&#10;')"/>
    <xsl:for-each select="i">
      <xsl:sort select="@n" data-type="number" order="descending"/>
      <xsl:value-of select="concat('    ', @n, ' ', position(), '/', last(), '&#10;')"/>
    </xsl:for-each>
    <xsl:value-of select="concat('  after ', @n, ' ', position(), '/', last(), '&#10;')"/>
  </xsl:template>
</xsl:stylesheet>
