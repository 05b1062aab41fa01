<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- Attribute predicates against variables of every type, a fragment
       among them, and against a parameter that changes with each call of a
       recursive template. -->
  <xsl:output method="text"/>
  <xsl:variable name="fragment">k5</xsl:variable>
  <xsl:variable name="number-fragment"><xsl:value-of select="2 + 1"/></xsl:variable>
  <xsl:variable name="string" select="'k2'"/>
  <xsl:variable name="number" select="3"/>
  <xsl:variable name="nodes" select="/items/item[@n &lt; 3]/@key"/>
  <xsl:variable name="yes" select="true()"/>
  <xsl:template match="/">
    <xsl:for-each select="items/item">
      <xsl:value-of select="concat(@n, ':',
        count(/*/*[@key = $fragment]), count(/*/*[$fragment != @key]),
        count(/*/*[@n &lt; $number-fragment]), count(/*/*[$number-fragment &lt;= @n]), ' ',
        count(/*/*[@key = $string]), count(/*/*[@key != $string]), count(/*/*[$string &gt; @n]), ' ',
        count(/*/*[@n = $number]), count(/*/*[$number &gt; @n]), count(/*/*[@n &gt;= $number - 1]), ' ',
        count(/*/*[@key = $nodes]), count(/*/*[$nodes != @key]), ' ',
        count(/*/*[@key = $yes]), count(/*/*[@key != $yes]), count(/*/*[@key &lt; $yes]), ' ',
        count(../*[@key = current()/@key]))"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
    <xsl:call-template name="walk">
      <xsl:with-param name="i" select="1"/>
    </xsl:call-template>
  </xsl:template>
  <xsl:template name="walk">
    <xsl:param name="i"/>
    <xsl:variable name="k">k<xsl:value-of select="$i"/></xsl:variable>
    <xsl:if test="$i &lt;= 6">
      <xsl:value-of select="concat($k, '=', /*/*[@key = $k], ' n', $i, '=', /*/*[@n = $i], ' ')"/>
      <xsl:call-template name="walk">
        <xsl:with-param name="i" select="$i + 1"/>
      </xsl:call-template>
      <xsl:value-of select="concat(' after ', $k, '=', count(/*/*[@key = $k]))"/>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
