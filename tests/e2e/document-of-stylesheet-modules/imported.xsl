<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:my="urn:my">
<my:data><v>imported</v></my:data>
<xsl:template name="imported"><xsl:value-of select="document('')/*/my:data/v"/></xsl:template>
</xsl:stylesheet>
