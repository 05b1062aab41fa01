<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:a="urn:a" xmlns:b="urn:b" xmlns:c="urn:c">
  <xsl:import href="imported.xsl"/>
  <xsl:namespace-alias stylesheet-prefix="a" result-prefix="b"/>
  <xsl:namespace-alias stylesheet-prefix="a" result-prefix="c"/>
  <xsl:template match="/"><a:out/></xsl:template>
</xsl:stylesheet>
