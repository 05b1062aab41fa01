<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<!-- Lookups asked again and again from one large parent: an attribute
     compared with current(), with a literal (text, not number), and a child
     element's string value compared with a literal in a test. -->
<xsl:template match="/">
<xsl:for-each select="db/queries/q">
  <xsl:for-each select="/db/t/*[@k = current()/@x]">
    <xsl:value-of select="concat(name(), @n, ' ')"/>
  </xsl:for-each>
  <xsl:value-of select="concat('|', count(/db/t/e[current()/@x = @k]), '|', /db/t/e[@k = current()/@x][2]/@n, ';')"/>
</xsl:for-each>
<xsl:text>&#10;</xsl:text>
<xsl:for-each select="db/queries/q">
  <xsl:value-of select="concat(count(/db/t/e[@k = '7']), count(/db/t/e[@k = 7]), count(/db/t/*[@k = '']),
                               /db/t/*[@k = 'k3'][last()]/@n, count(//e[@k = 'k5']), ',')"/>
</xsl:for-each>
<xsl:text>&#10;</xsl:text>
<xsl:for-each select="db/queries/q">
  <xsl:variable name="x" select="@x"/>
  <xsl:for-each select="/db/t">
    <xsl:choose>
      <xsl:when test="value = 'top30'">a</xsl:when>
      <xsl:otherwise>-</xsl:otherwise>
    </xsl:choose>
    <xsl:if test="value = 'v9x'">b</xsl:if>
    <xsl:if test="value = ''">c</xsl:if>
    <xsl:if test="'v5' = value">d</xsl:if>
    <xsl:if test="value = $x">e</xsl:if>
    <xsl:if test="f = ''">f</xsl:if>
    <xsl:if test="value = 30">g</xsl:if>
    <xsl:if test="value = '30'">h</xsl:if>
    <xsl:value-of select="count(e[value = 'v9x'])"/>
  </xsl:for-each>
  <xsl:text>,</xsl:text>
</xsl:for-each>
<xsl:text>&#10;</xsl:text>
</xsl:template>
</xsl:stylesheet>
