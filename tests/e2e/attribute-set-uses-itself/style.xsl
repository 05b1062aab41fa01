<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:p="urn:p">
  <!-- A set that uses itself, in an imported module and merged with a
       declaration here, is an error though nothing uses it. -->
  <xsl:import href="imported.xsl"/>
  <xsl:attribute-set name="p:self"><xsl:attribute name="x">1</xsl:attribute></xsl:attribute-set>
  <xsl:template match="/"><out/></xsl:template>
</xsl:stylesheet>
