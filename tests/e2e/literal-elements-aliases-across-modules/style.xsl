<?xml version="1.0"?>
<!-- An imported module's literal result elements take the aliases of the
     modules that import it, where those come first. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:a="urn:a" xmlns:b="urn:b">
  <xsl:import href="imported.xsl"/>
  <xsl:namespace-alias stylesheet-prefix="a" result-prefix="b"/>
  <xsl:template match="/"><out><xsl:apply-templates/><xsl:call-template name="again"/></out></xsl:template>
</xsl:stylesheet>
