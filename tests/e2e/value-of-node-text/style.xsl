<?xml version="1.0"?>
<!-- xsl:value-of of the current node's string value, whole or with its
     space normalised, for each kind of node, inside an attribute and
     without output escaping. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/">
    <out>
      <whole><xsl:value-of select="normalize-space()"/></whole>
      <xsl:for-each select="doc/@a | doc/node() | doc/p/node()">
        <n>[<xsl:value-of select="."/>][<xsl:value-of select="string(.)"/>][<xsl:value-of select="string()"/>][<xsl:value-of select="normalize-space(.)"/>][<xsl:value-of select="normalize-space()"/>]</n>
        <xsl:element name="a"><xsl:attribute name="v"><xsl:value-of select="normalize-space()"/>|<xsl:value-of select="."/></xsl:attribute></xsl:element>
      </xsl:for-each>
      <raw><xsl:value-of select="doc/m" disable-output-escaping="yes"/>/<xsl:for-each select="doc/m"><xsl:value-of select="." disable-output-escaping="yes"/>/<xsl:value-of select="normalize-space()" disable-output-escaping="yes"/></xsl:for-each></raw>
    </out>
  </xsl:template>
</xsl:stylesheet>
