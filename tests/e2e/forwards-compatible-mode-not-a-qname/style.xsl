<xsl:stylesheet version="2.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!-- Forwards-compatible mode: a mode that is no QName is ignored, so the rule is in the default mode. -->
<xsl:template match="/"><out><xsl:apply-templates select="doc/a"/>|<xsl:apply-templates select="doc/a" mode="m"/></out></xsl:template>
<xsl:template match="a" mode="#all">all</xsl:template>
</xsl:stylesheet>
