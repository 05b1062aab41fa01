<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- Known only when it runs: a call never made is no error. -->
  <xsl:template match="/"><out><xsl:apply-templates/></out></xsl:template>
  <xsl:template match="x"><xsl:call-template name="never"/></xsl:template>
  <xsl:template match="doc"><xsl:call-template name="missing"/></xsl:template>
</xsl:stylesheet>
