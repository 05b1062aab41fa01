<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:p="urn:p">
  <!-- A method given as a prefixed name and one given as a word are one
       setting: the later declaration wins with error 33, and the imported
       module's method is not used. -->
  <xsl:import href="imported.xsl"/>
  <xsl:output method="p:custom"/>
  <xsl:output method="text"/>
  <xsl:template match="/">plain <xsl:value-of select="doc"/></xsl:template>
</xsl:stylesheet>
