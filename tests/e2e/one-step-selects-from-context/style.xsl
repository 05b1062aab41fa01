<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match='/'><xsl:for-each select='*'>[<xsl:for-each select='@*'><xsl:value-of select='name()'/>=<xsl:value-of select='.'/>,<xsl:value-of select='position()'/>/<xsl:value-of select='last()'/>;</xsl:for-each>]<xsl:apply-templates select='text()'/>|<xsl:apply-templates select='comment()'/>|<xsl:apply-templates select='processing-instruction()'/>|<xsl:apply-templates select='*' mode='m'/>|<xsl:apply-templates/></xsl:for-each></xsl:template>
<xsl:template match='*' mode='m'><xsl:value-of select='name()'/>:<xsl:value-of select='position()'/>/<xsl:value-of select='last()'/>,</xsl:template>
<xsl:template match='comment()'>C<xsl:value-of select='position()'/></xsl:template>
<xsl:template match='processing-instruction()'>P<xsl:value-of select='.'/></xsl:template>
</xsl:stylesheet>
