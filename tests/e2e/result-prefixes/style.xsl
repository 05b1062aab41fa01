<?xml version="1.0"?>
<!-- Result names keep the prefixes the stylesheet and the source give them:
     content that names things by prefix still works. A prefix is made only
     where the one given is taken on the start tag. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:t="urn:types"
    exclude-result-prefixes="t">
  <xsl:template match="/">
    <xs:schema>
      <xsl:apply-templates select="types/t:type"/>
      <xsl:element name="annotation" namespace="http://www.w3.org/2001/XMLSchema">
        <xsl:attribute name="source" namespace="urn:doc">made</xsl:attribute>
        <xsl:element name="xsd:documentation" namespace="urn:other">
          <xsl:attribute name="xsd:lang" namespace="urn:lang">en</xsl:attribute>
        </xsl:element>
      </xsl:element>
      <xsl:copy-of select="types/t:type[1]"/>
    </xs:schema>
  </xsl:template>
  <xsl:template match="t:type">
    <xsl:element name="xsd:element" namespace="http://www.w3.org/2001/XMLSchema">
      <xsl:attribute name="name"><xsl:value-of select="@name"/></xsl:attribute>
      <xsl:attribute name="type">xsd:<xsl:value-of select="@base"/></xsl:attribute>
    </xsl:element>
  </xsl:template>
</xsl:stylesheet>
