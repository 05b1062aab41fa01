<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- A circular chain of attribute sets is an error though nothing uses them. -->
  <xsl:attribute-set name="used"><xsl:attribute name="y">2</xsl:attribute></xsl:attribute-set>
  <xsl:attribute-set name="a" use-attribute-sets="used b"><xsl:attribute name="x">1</xsl:attribute></xsl:attribute-set>
  <xsl:attribute-set name="b" use-attribute-sets="c"/>
  <xsl:attribute-set name="c" use-attribute-sets="a"/>
  <xsl:template match="/"><out xsl:use-attribute-sets="used"/></xsl:template>
</xsl:stylesheet>
