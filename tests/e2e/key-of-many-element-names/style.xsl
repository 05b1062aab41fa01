<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!-- More names than a key compares one by one: the rest are found by hash. -->
<xsl:key name="k" match="n0|n1|n2|n3|n4|n5|n6|n7|n8|n9|n10|n11" use="@v"/>
<xsl:output method="text"/>
<xsl:template match="/">
<xsl:for-each select="//*[@v][generate-id() = generate-id(key('k', @v)[1])]">
<xsl:value-of select="@v"/>: <xsl:for-each select="key('k', @v)"><xsl:value-of select="name()"/><xsl:text> </xsl:text></xsl:for-each>
<xsl:text>&#10;</xsl:text>
</xsl:for-each>
<xsl:text>other: </xsl:text><xsl:value-of select="count(key('k', 'z'))"/><xsl:text>&#10;</xsl:text>
</xsl:template>
</xsl:stylesheet>
