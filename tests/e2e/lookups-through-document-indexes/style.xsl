<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<!-- Lookups the document's indexes answer: a join without a key, the
     elements of a name from the root, a table read from several places,
     a running sum of attributes and attributes compared with a fragment. -->
<xsl:template match="/">
<xsl:for-each select="db/orders/order">
  <xsl:variable name="v" select="@person"/>
  <xsl:value-of select="concat(//person[@id = $v]/name, '|', count(//person[@id = $v]), '|',
                               /db/people/person[@id = $v]/@age, '|', /db/people/person[@id = $v][1]/name, ';')"/>
</xsl:for-each>
<xsl:text>&#10;</xsl:text>
<xsl:for-each select="db/people/person[position() mod 17 = 0]">
  <xsl:value-of select="concat(sum(preceding-sibling::person/@age), ',', count(preceding-sibling::person/@age[. > 45]), ';')"/>
</xsl:for-each>
<xsl:text>&#10;</xsl:text>
<xsl:for-each select="db/graph/node">
  <xsl:variable name="tid"><xsl:value-of select="@id"/></xsl:variable>
  <xsl:value-of select="count(/db/graph/edge/@target[. = $tid])"/>
  <xsl:text>,</xsl:text>
</xsl:for-each>
<xsl:text>&#10;</xsl:text>
<xsl:value-of select="concat(count(//person), '|', count(//name), '|', count(//none), '|', sum(//person/@age))"/>
<xsl:text>&#10;</xsl:text>
</xsl:template>
</xsl:stylesheet>
