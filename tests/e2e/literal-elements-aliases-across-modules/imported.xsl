<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:a="urn:a" xmlns:c="urn:c"
    xmlns:d="urn:d" xmlns:u="urn:u" extension-element-prefixes="u">
  <xsl:namespace-alias stylesheet-prefix="a" result-prefix="d"/>
  <xsl:namespace-alias stylesheet-prefix="c" result-prefix="d"/>
  <xsl:variable name="v"><a:in-variable/></xsl:variable>
  <xsl:template match="doc">
    <a:e c:x="1"><c:f/></a:e>
    <u:unknown><xsl:fallback><a:in-fallback/></xsl:fallback></u:unknown>
    <xsl:copy-of select="$v"/>
  </xsl:template>
  <xsl:template name="again"><a:e/></xsl:template>
</xsl:stylesheet>
