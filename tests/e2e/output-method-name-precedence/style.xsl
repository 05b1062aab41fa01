<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:p="urn:p">
  <!-- The method named here outranks the imported module's text method, so
       the run stops when the result starts. -->
  <xsl:import href="imported.xsl"/>
  <xsl:output method="p:custom"/>
  <xsl:template match="/">plain</xsl:template>
</xsl:stylesheet>
