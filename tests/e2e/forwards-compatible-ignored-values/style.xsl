<xsl:stylesheet version="2.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!-- Forwards-compatible mode: values 1.0 does not allow are ignored. -->
<xsl:output method="xhtml" indent="maybe" omit-xml-declaration="yes"/>
<xsl:template match="/"><out><xsl:apply-templates select="doc/a"/>|<xsl:apply-templates select="doc/a" mode="m"/>|<xsl:apply-templates select="doc/a" mode="#current"/></out></xsl:template>
<xsl:template match="a" mode="#all" priority="high">all</xsl:template>
<xsl:template match="a">default</xsl:template>
<xsl:template match="a" mode="m">m</xsl:template>
</xsl:stylesheet>
