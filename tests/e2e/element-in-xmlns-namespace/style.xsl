<?xml version="1.0"?>
<!-- An element in the namespace of xmlns declarations is refused as an
     element with a name no element may carry is: a recoverable error, and
     its content takes its place. A namespace alias to that namespace gives
     the same refusal for the literal result elements it renames, and no
     start tag binds it. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:a="urn:a" xmlns:x="http://www.w3.org/2000/xmlns/">
<xsl:namespace-alias stylesheet-prefix="a" result-prefix="x"/>
<xsl:template match="/">
  <out>
    <xsl:element name="e" namespace="http://www.w3.org/2000/xmlns/"><kept1/></xsl:element>
    <xsl:element name="p:e" namespace="{'http://www.w3.org/2000/xmlns/'}" xmlns:p="urn:p"><kept2/></xsl:element>
    <a:lit b="2"><kept3/></a:lit>
    <in xmlns:y="urn:a"><kept4/></in>
  </out>
</xsl:template>
</xsl:stylesheet>
