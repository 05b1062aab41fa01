<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:my="urn:my">
<my:data><v>included</v></my:data>
<xsl:template name="included"><xsl:value-of select="concat(document('')/*/my:data/v, ' ')"/></xsl:template>
</xsl:stylesheet>
