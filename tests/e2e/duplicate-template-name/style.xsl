<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- The same name in an imported module is no error; twice in one module is. -->
  <xsl:import href="imported.xsl"/>
  <xsl:template match="/"><out><xsl:call-template name="t"/></out></xsl:template>
  <xsl:template name="t">first</xsl:template>
  <xsl:template name="t">second</xsl:template>
</xsl:stylesheet>
