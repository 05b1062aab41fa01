<?xml version="1.0"?>
<!-- A template reached through built-in rules for its ancestors ends the run
     from inside a for-each; everything before it is written. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="x">
    <xsl:variable name="n" select="@n"/>
    <xsl:for-each select="ancestor::*">
      <xsl:if test="$n = 3 and position() = 3"><xsl:message terminate="yes">stopping at <xsl:value-of select="concat($n, name())"/></xsl:message></xsl:if>
      <xsl:value-of select="concat(name(), $n)"/>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
