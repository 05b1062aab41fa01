<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:p="urn:p">
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:for-each select="r/node()"><xsl:sort select="name()"/>[<xsl:value-of select="name()"/>]</xsl:for-each>|
    <xsl:for-each select="r/node()"><xsl:sort select="name(.)" order="descending"/>[<xsl:value-of select="name()"/>]</xsl:for-each>|
    <xsl:for-each select="r/node()"><xsl:sort select="local-name()"/><xsl:sort select="@k" data-type="number"/>[<xsl:value-of select="concat(local-name(), @k)"/>]</xsl:for-each>|
    <xsl:for-each select="r/node()"><xsl:sort select="local-name(.)"/><xsl:sort select="@k" order="descending"/>[<xsl:value-of select="concat(local-name(), @k)"/>]</xsl:for-each>|
    <xsl:for-each select="r/node()"><xsl:sort select="."/>[<xsl:value-of select="."/>]</xsl:for-each>|
    <xsl:for-each select="r/node()"><xsl:sort/>[<xsl:value-of select="normalize-space()"/>]</xsl:for-each>|
    <xsl:for-each select="r/*"><xsl:sort select="n"/>[<xsl:value-of select="n"/>]</xsl:for-each>|
    <xsl:for-each select="r/*"><xsl:sort select="text()"/><xsl:sort select="name()"/>[<xsl:value-of select="name()"/>]</xsl:for-each>|
    <xsl:for-each select="r/*"><xsl:sort select="*"/><xsl:sort select="@k"/>[<xsl:value-of select="name()"/>]</xsl:for-each>|
    <xsl:for-each select="r/*"><xsl:sort select="node()" order="descending"/>[<xsl:value-of select="name()"/>]</xsl:for-each>|
    <xsl:for-each select="r/*/@k"><xsl:sort select="."/>[<xsl:value-of select="."/>]</xsl:for-each>|
    <xsl:for-each select="r/*/@k"><xsl:sort select="name()"/><xsl:sort select="." data-type="number"/>[<xsl:value-of select="."/>]</xsl:for-each>|
    <xsl:for-each select="r/*"><xsl:sort select="p:x"/><xsl:sort select="@k" data-type="number" order="descending"/>[<xsl:value-of select="name()"/>]</xsl:for-each>
    <xsl:apply-templates select="r/*|r/text()"><xsl:sort select="name(.)"/></xsl:apply-templates>
  </xsl:template>
  <xsl:template match="*|text()">(<xsl:value-of select="concat(position(), '/', last(), name())"/>)</xsl:template>
</xsl:stylesheet>
