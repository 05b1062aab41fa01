<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:variable name="v" select="'global'"/>
  <xsl:template match="/">
    <xsl:apply-templates select="list/node()">
      <xsl:with-param name="depth" select="1"/>
    </xsl:apply-templates>
    <xsl:text>|</xsl:text>
    <xsl:apply-templates select="//v" mode="count"/>
    <xsl:text>|</xsl:text>
    <xsl:for-each select="//item">
      <xsl:variable name="n" select="@n"/>
      <xsl:apply-templates select="v" mode="count"><xsl:with-param name="of" select="$n"/></xsl:apply-templates>
    </xsl:for-each>
  </xsl:template>
  <!-- Each instantiation binds the same names again; a value bound by one
       must not be seen by the next, and lazily walked node sets keep theirs. -->
  <xsl:template match="item">
    <xsl:param name="depth" select="0"/>
    <xsl:variable name="values" select="v"/>
    <xsl:variable name="first" select="string(v[1])"/>
    <xsl:value-of select="concat('[', @n, ':', $depth, ':', count($values), ':', $first, ':', $v, ']')"/>
    <xsl:apply-templates select="item|v">
      <xsl:with-param name="depth" select="$depth + 1"/>
    </xsl:apply-templates>
    <xsl:for-each select="$values"><xsl:value-of select="concat(position(), '/', last(), .)"/></xsl:for-each>
  </xsl:template>
  <xsl:template match="v">
    <xsl:param name="depth"/>
    <xsl:variable name="v" select="concat(., $depth)"/>
    <xsl:value-of select="concat('(', $v, ')')"/>
  </xsl:template>
  <xsl:template match="v" mode="count">
    <xsl:param name="of" select="'-'"/>
    <xsl:value-of select="concat($of, position(), last(), .)"/>
  </xsl:template>
</xsl:stylesheet>
