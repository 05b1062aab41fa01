<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!-- Outside forwards-compatible mode a mode that is no QName is ignored is an error. -->
<xsl:template match="/"><out><xsl:apply-templates select="doc/a"/>|<xsl:apply-templates select="doc/a" mode="m"/></out></xsl:template>
<xsl:template match="a" mode="#all">all</xsl:template>
</xsl:stylesheet>
