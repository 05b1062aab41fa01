<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:a="urn:a" xmlns:d="urn:d">
  <xsl:namespace-alias stylesheet-prefix="a" result-prefix="d"/>
</xsl:stylesheet>
